// The simulated platform: the local service processes answering PCP on 127.0.0.1, driven by scripts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pfsim {

enum class Service { Master, Installer, Network, Delivery, Catcher, Storage, Count };

std::uint16_t servicePort(Service service); // 40100, 40102, 40104, 40108, 40110, 40114
const char* serviceName(Service service);   // "master", "installer", ...
bool serviceFromName(const std::string& name, Service* out);

// One request line as the service saw it: items in order, a value or none.
struct Request {
    std::string line; // without its line end
    struct Item {
        std::string keyword;
        std::optional<std::string> value;
    };
    std::vector<Item> items;

    const std::string& command() const; // keyword 0 ("" when none)
    const std::string* value(const std::string& keyword) const; // the first item's value
};
Request parseRequest(const std::string& line);

// What a service does with one request.
struct Reply {
    std::vector<std::string> segments; // sent one after the other; the last is followed by "\r\n" and the prompt
    unsigned delayMs = 0;              // before the first segment
    unsigned gapMs = 0;                // between segments
    bool close = false;                // close the connection instead of answering
    bool noPrompt = false;             // no prompt after the reply
    // A binary transfer over a data connection: the service listens on a
    // fresh port, and the reply text may name it as "{port}".
    enum class Binary { None, Receive, Send } binary = Binary::None;
    std::uint32_t receiveSize = 0;     // Receive: bytes expected, then '$' on the control connection
    bool ackWithoutDollar = false;     // Receive: answer something other than '$'
    std::vector<std::uint8_t> sendData; // Send: bytes sent, then the service waits for '$' and closes
    std::uint16_t dataPort = 0;        // listen on this port plus the server's offset (0: a fresh port)

    static Reply text(const std::string& line);
    static Reply unknown(); // "?"
};

class PlatformServer {
public:
    // Ports are the services' own plus offset (tests use an offset of their own).
    explicit PlatformServer(int portOffset = 0);
    ~PlatformServer();
    PlatformServer(const PlatformServer&) = delete;
    PlatformServer& operator=(const PlatformServer&) = delete;

    bool start(); // false when a port cannot be bound
    // A server started on an offset no other process holds, its ports kept
    // below the system's ephemeral range so that no client socket takes one;
    // nothing when no offset could be bound.
    static std::unique_ptr<PlatformServer> startOnFreePorts();
    void stop();
    int portOffset() const;

    // A handler that answers first; returning nothing falls back to the
    // scripted rules, then to the service's built-in answers.
    using Handler = std::function<std::optional<Reply>(Service, const Request&)>;
    void setHandler(Handler handler);
    // Scripted rule: requests of this service whose command keyword matches get this reply.
    void addRule(Service service, const std::string& command, Reply reply, unsigned times = 0); // 0 = always
    // Script text, one rule a line: <service> <command> <reply> [delay=ms] [split=n] [times=n];
    // the reply "?" is the unknown-request answer, "CLOSE" closes the connection.
    bool loadScript(const std::string& text, std::string* error);

    void setPromptDelay(Service service, unsigned ms); // before the first prompt of each connection
    void setSilent(Service service, bool silent);      // accept connections but never send a prompt
    void setRefusing(Service service, bool refusing);  // stop listening (connections are refused)

    std::vector<std::string> requests(Service service) const; // every line received, oldest first
    std::vector<std::uint8_t> lastBinary(Service service) const;
    unsigned connections(Service service) const;
    void clearLog();

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

} // namespace pfsim
