#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vanto::test {

// A plain-http server on 127.0.0.1 and a free port, answering each request on its own connection
// from a handler, on a thread of its own. Records every request it took.
class LoopbackHttpServer {
public:
    struct Request {
        std::string method, path, body;
        std::map<std::string, std::string> headers; // names in lower case
    };
    struct Reply {
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        int delayMs = 0; // waits before answering, for time-outs
    };
    using Handler = std::function<Reply(const Request&)>;

    explicit LoopbackHttpServer(Handler handler);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return m_port; }
    std::string url(const std::string& path) const;
    std::vector<Request> requests() const;
    void setHandler(Handler handler);

private:
    void serve();
    void answer(int fd);

    Handler m_handler;
    int m_listen = -1;
    int m_port = 0;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
    mutable std::mutex m_lock;
    std::vector<Request> m_requests;
};

} // namespace vanto::test
