// The standard and JSON headers most files include, precompiled once per kind of target
// (cmake/Precompiled.cmake). Kept in a header of its own rather than listed, so that the headers it
// names are read as they are read everywhere else and warn as they do there.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
