// A simulated EXII-7720SC touch controller on a pseudo-terminal: command replies and five-byte touch reports.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ptyline/PtyLine.h"

namespace sim {

// Answers each SOH ... CR command from its own thread: "NM" with the name,
// "OI" with the identity, "DX" with the condition digit, every other command
// (port setting, format tablet, reset, null) with SOH '0' CR. Every call is
// safe from any thread.
class TouchPanelSim {
public:
    explicit TouchPanelSim(std::string linkPath = std::string());
    ~TouchPanelSim();
    TouchPanelSim(const TouchPanelSim&) = delete;
    TouchPanelSim& operator=(const TouchPanelSim&) = delete;

    const std::string& devicePath() const { return line.devicePath(); }

    void setName(const std::string& name);         // default "EXII-7720SC Rev 2.10"
    void setIdentity(const std::string& identity); // default "ID0123456"
    void setCondition(char digit);                  // default '1' (the controller is fine)
    void setMute(bool on);       // answer nothing (a dead or unplugged controller)
    void setNak(bool on);        // answer SOH '1' CR to result-style commands
    void setSplitReplies(bool on); // send each reply in two parts, a pause between

    // Touch reports in controller units (0 .. 16383).
    void touch(int x, int y);   // one report with the touch bit set
    void release(int x, int y); // one report with the touch bit clear
    void sendRaw(const std::vector<std::uint8_t>& bytes);

    // For tests on a fake clock: waits (up to timeoutMs) until every byte the
    // game wrote has been read and answered and the answers can be read on
    // the game's side, so a frame's time never runs ahead of the replies.
    bool waitQuiet(int timeoutMs);

    // The commands received, letters only ("NM", "PN812" ...), oldest first.
    std::vector<std::string> commands() const;
    void clearCommands();

private:
    void run();
    void handle(const std::string& letters);
    void reply(const std::string& body);

    PtyLine line;
    mutable std::mutex lock;
    std::string name = "EXII-7720SC Rev 2.10";
    std::string identity = "ID0123456";
    char condition = '1';
    bool mute = false;
    bool nak = false;
    bool split = false;
    std::vector<std::string> seen;
    std::vector<std::uint8_t> pending; // bytes of a command not yet ended by CR
    std::mutex work;             // held while a chunk of input is read and answered
    std::atomic<std::uint64_t> written{0};
    std::uint64_t writtenSeen = 0; // by waitQuiet, from the test's thread
    std::atomic<bool> stop{false};
    std::thread worker;
};

// The five bytes of one report.
std::vector<std::uint8_t> touchReport(bool touched, int x, int y);

} // namespace sim
