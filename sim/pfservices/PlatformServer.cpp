// The simulated service processes: listeners, one thread per connection, prompts, scripted and built-in replies, data connections.
#include "PlatformServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

namespace pfsim {

namespace {

constexpr int kServices = int(Service::Count);
constexpr std::uint16_t kPorts[kServices] = {40100, 40102, 40104, 40108, 40110, 40114};
constexpr const char* kNames[kServices] = {"master", "installer", "network", "delivery", "catcher", "storage"};

void sleepMs(unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool sendAll(int fd, const void* data, std::size_t size)
{
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

int listenOn(std::uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::uint16_t boundPort(int fd)
{
    sockaddr_in a{};
    socklen_t len = sizeof(a);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    return ntohs(a.sin_port);
}

// Accepts one connection within ms; -1 on time-out.
int acceptWithin(int listener, int ms)
{
    pollfd p = {listener, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0)
        return -1;
    return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}

std::string replace(std::string text, const std::string& what, const std::string& with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

struct Rule {
    Service service;
    std::string command;
    Reply reply;
    unsigned remaining; // 0 = always
};

} // namespace

std::uint16_t servicePort(Service s) { return kPorts[int(s)]; }
const char* serviceName(Service s) { return kNames[int(s)]; }

bool serviceFromName(const std::string& name, Service* out)
{
    for (int i = 0; i < kServices; ++i)
        if (name == kNames[i]) {
            *out = Service(i);
            return true;
        }
    return false;
}

const std::string& Request::command() const
{
    static const std::string empty;
    return items.empty() ? empty : items[0].keyword;
}

const std::string* Request::value(const std::string& keyword) const
{
    for (const Item& i : items)
        if (i.keyword == keyword)
            return i.value ? &*i.value : nullptr;
    return nullptr;
}

Request parseRequest(const std::string& line)
{
    Request r;
    r.line = line;
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t end = line.find('&', start);
        if (end == std::string::npos)
            end = line.size();
        const std::string item = line.substr(start, end - start);
        const std::size_t eq = item.find('=');
        if (eq == std::string::npos)
            r.items.push_back({item, std::nullopt});
        else
            r.items.push_back({item.substr(0, eq), item.substr(eq + 1)});
        start = end + 1;
    }
    return r;
}

Reply Reply::text(const std::string& line)
{
    Reply r;
    r.segments = {line};
    return r;
}

Reply Reply::unknown() { return text("?"); }

struct PlatformServer::Impl {
    int offset;
    std::atomic<bool> running{false};
    int listeners[kServices];
    int stopPipe[2] = {-1, -1};
    std::thread acceptor;
    mutable std::mutex lock;
    std::vector<std::thread> workers;
    std::vector<int> openSockets;
    Handler handler;
    std::vector<Rule> rules;
    unsigned promptDelay[kServices] = {};
    bool silent[kServices] = {};
    bool refusing[kServices] = {};
    std::vector<std::string> log[kServices];
    std::vector<std::uint8_t> binary[kServices];
    unsigned connectionCount[kServices] = {};

    explicit Impl(int portOffset) : offset(portOffset)
    {
        for (int& l : listeners)
            l = -1;
    }

    Reply builtIn(Service s, const Request& q)
    {
        const std::string& cmd = q.command();
        const std::string* v = q.items.empty() ? nullptr : (q.items[0].value ? &*q.items[0].value : nullptr);
        switch (s) {
        case Service::Master:
            if (cmd == "vzmaster.foreground.getcount" && v != nullptr)
                return Reply::text(cmd + "=" + *v + "&count=1");
            if (cmd == "vzmaster.reconnect.usb.device")
                return Reply::text(cmd + "=0");
            if (cmd == "vzmaster.foreground.next" && v != nullptr) {
                if (const std::string* size = q.value("size")) {
                    Reply r = Reply::text(cmd + "=" + *v + "&size=" + *size + "&port={port}");
                    r.binary = Reply::Binary::Receive;
                    r.receiveSize = std::uint32_t(std::stoul(*size));
                    return r;
                }
                return Reply::text(cmd + "=" + *v);
            }
            break;
        case Service::Installer: {
            const std::string* request = q.value("request");
            if (request == nullptr)
                break;
            if (*request == "query_slot_status")
                return Reply::text("response=query_slot_status&result=success&status=complete&id=MRLW&version=1"
                                   "&time=20240101000000&segcount=16&segsize=0x100000&seginstalled=16");
            if (*request == "query_application_status")
                return Reply::text("response=query_application_status&result=success&status=active&busyslot=1");
            if (*request == "query_spd")
                return Reply::text("response=query_spd&result=success&original0=0x40000000&original1=0x40000000"
                                   "&patch0=0x10000000&patch1=0x10000000&os=0x80000000&app_data=0x20000000"
                                   "&order=1011202130");
            break;
        }
        case Service::Storage: {
            const std::string* request = q.value("request");
            if (request == nullptr)
                break;
            if (*request == "query_storage_status")
                return Reply::text("response=query_storage_status&result=success");
            if (*request == "query_storage_count")
                return Reply::text("response=query_storage_count&result=success&count=1");
            if (*request == "mount")
                return Reply::text("response=mount&result=success");
            break;
        }
        default: break;
        }
        return Reply::unknown();
    }

    Reply decide(Service s, const Request& q)
    {
        Handler h;
        {
            std::lock_guard<std::mutex> guard(lock);
            h = handler;
        }
        if (h)
            if (std::optional<Reply> r = h(s, q))
                return *r;
        {
            std::lock_guard<std::mutex> guard(lock);
            for (auto it = rules.begin(); it != rules.end(); ++it) {
                if (it->service != s || it->command != q.command())
                    continue;
                Reply r = it->reply;
                if (it->remaining > 0 && --it->remaining == 0)
                    rules.erase(it);
                return r;
            }
        }
        return builtIn(s, q);
    }

    // Runs the reply's data connection after the reply text went out.
    void runBinary(Service s, int control, int listener, const Reply& r)
    {
        const int data = acceptWithin(listener, 10000);
        ::close(listener);
        if (data < 0)
            return;
        if (r.binary == Reply::Binary::Receive) {
            std::vector<std::uint8_t> got(r.receiveSize);
            std::size_t have = 0;
            while (have < got.size()) {
                pollfd p = {data, POLLIN, 0};
                if (poll(&p, 1, 10000) <= 0)
                    break;
                const ssize_t n = ::recv(data, got.data() + have, got.size() - have, 0);
                if (n <= 0)
                    break;
                have += std::size_t(n);
            }
            got.resize(have);
            {
                std::lock_guard<std::mutex> guard(lock);
                binary[int(s)] = got;
            }
            sendAll(control, r.ackWithoutDollar ? "!" : "$", 1);
        } else {
            sendAll(data, r.sendData.data(), r.sendData.size());
            // The receiver acknowledges with '$' on the control connection.
            char ack = 0;
            pollfd p = {control, POLLIN, 0};
            if (poll(&p, 1, 10000) > 0 && ::recv(control, &ack, 1, 0) == 1) {
                std::lock_guard<std::mutex> guard(lock);
                log[int(s)].push_back(std::string("ack:") + ack);
            }
        }
        ::close(data);
    }

    void serve(Service s, int fd)
    {
        const int i = int(s);
        unsigned delay;
        bool quiet;
        {
            std::lock_guard<std::mutex> guard(lock);
            delay = promptDelay[i];
            quiet = silent[i];
            ++connectionCount[i];
        }
        if (delay > 0)
            sleepMs(delay);
        if (!quiet && !sendAll(fd, ">", 1)) {
            ::close(fd);
            return;
        }
        std::string pending;
        char buf[512];
        while (running) {
            pollfd p = {fd, POLLIN, 0};
            const int ready = poll(&p, 1, 100);
            if (ready == 0)
                continue;
            const ssize_t n = ready < 0 ? -1 : ::recv(fd, buf, sizeof(buf), 0);
            if (n <= 0)
                break;
            pending.append(buf, std::size_t(n));
            std::size_t end;
            while ((end = pending.find_first_of("\r\n")) != std::string::npos) {
                std::string line = pending.substr(0, end);
                std::size_t skip = end + 1;
                if (pending[end] == '\r' && end + 1 < pending.size() && pending[end + 1] == '\n')
                    ++skip;
                pending.erase(0, skip);
                if (line.empty())
                    continue;
                {
                    std::lock_guard<std::mutex> guard(lock);
                    log[i].push_back(line);
                }
                if (quiet)
                    continue;
                const Reply r = decide(s, parseRequest(line));
                if (r.close) {
                    ::close(fd);
                    return;
                }
                int dataListener = -1;
                std::string portText;
                if (r.binary != Reply::Binary::None) {
                    dataListener = listenOn(r.dataPort != 0 ? std::uint16_t(r.dataPort + offset) : 0);
                    portText = std::to_string(boundPort(dataListener));
                }
                if (r.delayMs > 0)
                    sleepMs(r.delayMs);
                for (std::size_t k = 0; k < r.segments.size(); ++k) {
                    std::string seg = replace(r.segments[k], "{port}", portText);
                    if (k + 1 == r.segments.size())
                        seg += "\r\n";
                    sendAll(fd, seg.data(), seg.size());
                    if (k + 1 < r.segments.size() && r.gapMs > 0)
                        sleepMs(r.gapMs);
                }
                if (dataListener >= 0)
                    runBinary(s, fd, dataListener, r);
                if (!r.noPrompt)
                    sendAll(fd, ">", 1);
            }
        }
        ::close(fd);
    }

    void acceptLoop()
    {
        while (running) {
            pollfd p[kServices + 1];
            int count = 0;
            int which[kServices];
            p[count++] = {stopPipe[0], POLLIN, 0};
            {
                std::lock_guard<std::mutex> guard(lock);
                for (int i = 0; i < kServices; ++i) {
                    if (listeners[i] >= 0 && !refusing[i]) {
                        which[count - 1] = i;
                        p[count++] = {listeners[i], POLLIN, 0};
                    }
                }
            }
            if (poll(p, nfds_t(count), 100) <= 0)
                continue;
            if (p[0].revents)
                break;
            for (int k = 1; k < count; ++k) {
                if (!(p[k].revents & POLLIN))
                    continue;
                const int fd = ::accept4(p[k].fd, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd < 0)
                    continue;
                const int on = 1;
                setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
                std::lock_guard<std::mutex> guard(lock);
                openSockets.push_back(fd);
                workers.emplace_back([this, s = Service(which[k - 1]), fd] { serve(s, fd); });
            }
        }
    }
};

PlatformServer::PlatformServer(int portOffset) : _impl(std::make_unique<Impl>(portOffset)) {}

PlatformServer::~PlatformServer() { stop(); }

int PlatformServer::portOffset() const { return _impl->offset; }

std::unique_ptr<PlatformServer> PlatformServer::startOnFreePorts()
{
    // Slots of 16 ports between 1100 and 32715, every service port inside its slot.
    constexpr int kFirst = 1100 - 40100;
    constexpr int kSlots = (32700 - 1100) / 16;
    std::random_device entropy;
    int slot = int(entropy() % kSlots);
    for (int attempt = 0; attempt < 64; ++attempt, slot = (slot + 1 + int(entropy() % 97)) % kSlots) {
        auto server = std::make_unique<PlatformServer>(kFirst + slot * 16);
        if (server->start())
            return server;
    }
    return nullptr;
}

bool PlatformServer::start()
{
    if (_impl->running)
        return true;
    for (int i = 0; i < kServices; ++i) {
        _impl->listeners[i] = listenOn(std::uint16_t(kPorts[i] + _impl->offset));
        if (_impl->listeners[i] < 0) {
            for (int k = 0; k < i; ++k)
                ::close(_impl->listeners[k]);
            return false;
        }
    }
    if (pipe(_impl->stopPipe) != 0)
        return false;
    _impl->running = true;
    _impl->acceptor = std::thread([this] { _impl->acceptLoop(); });
    return true;
}

void PlatformServer::stop()
{
    if (!_impl->running)
        return;
    _impl->running = false;
    (void)!write(_impl->stopPipe[1], "x", 1);
    _impl->acceptor.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> guard(_impl->lock);
        for (int fd : _impl->openSockets)
            ::shutdown(fd, SHUT_RDWR);
        workers.swap(_impl->workers);
    }
    for (auto& t : workers)
        t.join();
    for (int& l : _impl->listeners) {
        if (l >= 0)
            ::close(l);
        l = -1;
    }
    ::close(_impl->stopPipe[0]);
    ::close(_impl->stopPipe[1]);
    _impl->openSockets.clear();
}

void PlatformServer::setHandler(Handler handler)
{
    std::lock_guard<std::mutex> guard(_impl->lock);
    _impl->handler = std::move(handler);
}

void PlatformServer::addRule(Service service, const std::string& command, Reply reply, unsigned times)
{
    std::lock_guard<std::mutex> guard(_impl->lock);
    _impl->rules.push_back({service, command, std::move(reply), times});
}

bool PlatformServer::loadScript(const std::string& text, std::string* error)
{
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string name, command, replyText, option;
        if (!(words >> name >> command >> replyText)) {
            if (error != nullptr)
                *error = "line " + std::to_string(number) + ": expected <service> <command> <reply>";
            return false;
        }
        Service s;
        if (!serviceFromName(name, &s)) {
            if (error != nullptr)
                *error = "line " + std::to_string(number) + ": unknown service " + name;
            return false;
        }
        Reply r = replyText == "CLOSE" ? Reply{} : Reply::text(replyText);
        r.close = replyText == "CLOSE";
        unsigned times = 0;
        while (words >> option) {
            const auto eq = option.find('=');
            const std::string key = option.substr(0, eq);
            const unsigned value = eq == std::string::npos ? 0 : unsigned(std::stoul(option.substr(eq + 1)));
            if (key == "delay")
                r.delayMs = value;
            else if (key == "times")
                times = value;
            else if (key == "split" && value > 0 && !r.segments.empty()) {
                const std::string whole = r.segments[0];
                r.segments.clear();
                const std::size_t step = (whole.size() + value - 1) / value;
                for (std::size_t at = 0; at < whole.size(); at += step)
                    r.segments.push_back(whole.substr(at, step));
                r.gapMs = 20;
            }
        }
        addRule(s, command, r, times);
    }
    return true;
}

void PlatformServer::setPromptDelay(Service service, unsigned ms)
{
    std::lock_guard<std::mutex> guard(_impl->lock);
    _impl->promptDelay[int(service)] = ms;
}

void PlatformServer::setSilent(Service service, bool silent)
{
    std::lock_guard<std::mutex> guard(_impl->lock);
    _impl->silent[int(service)] = silent;
}

void PlatformServer::setRefusing(Service service, bool refusing)
{
    std::lock_guard<std::mutex> guard(_impl->lock);
    const int i = int(service);
    _impl->refusing[i] = refusing;
    if (refusing && _impl->listeners[i] >= 0) {
        ::shutdown(_impl->listeners[i], SHUT_RDWR); // stops listening even while the acceptor polls it
        ::close(_impl->listeners[i]);
        _impl->listeners[i] = -1;
    } else if (!refusing && _impl->listeners[i] < 0 && _impl->running) {
        _impl->listeners[i] = listenOn(std::uint16_t(kPorts[i] + _impl->offset));
    }
}

std::vector<std::string> PlatformServer::requests(Service service) const
{
    std::lock_guard<std::mutex> guard(_impl->lock);
    return _impl->log[int(service)];
}

std::vector<std::uint8_t> PlatformServer::lastBinary(Service service) const
{
    std::lock_guard<std::mutex> guard(_impl->lock);
    return _impl->binary[int(service)];
}

unsigned PlatformServer::connections(Service service) const
{
    std::lock_guard<std::mutex> guard(_impl->lock);
    return _impl->connectionCount[int(service)];
}

void PlatformServer::clearLog()
{
    std::lock_guard<std::mutex> guard(_impl->lock);
    for (auto& l : _impl->log)
        l.clear();
}

} // namespace pfsim
