// The settings file as another program or a half-finished write may leave it: read, every value
// looked at, one setting written back.
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzInput.h"
#include "Linux/DefaultsJsonFile.h"

namespace {
// A folder of its own, emptied after every input: a file that cannot be read is set aside beside it.
const std::string& folder() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/vanto-settings-fuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return dir;
}

void empty(const std::string& dir) {
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            if (e->d_name[0] != '.') ::unlink((dir + "/" + e->d_name).c_str());
        ::closedir(d);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = folder() + "/defaults.json";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    {
        vanto::DefaultsJsonFile store(path);
        for (const auto& key : store.keys()) (void)store.value(key);
        store.set("widgetsVersion", 3);
    }
    empty(folder());
    return 0;
}
