// The framework manager's per-frame tasks: stepped once a frame, stopped by name, deleted once finished.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zircon::util {

// A piece of work the manager steps once a frame until it says it has finished.
class Task {
public:
    explicit Task(const char* name) : _name(name != nullptr ? name : "") {}
    virtual ~Task() = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    // One frame of work; false once the task has finished.
    virtual bool step() = 0;
    // Asks the task to wind down; it may take further steps before it reports that it has finished.
    virtual void stop() { _stopping = true; }

    const std::string& getName() const { return _name; }
    bool isStopping() const { return _stopping; }

private:
    std::string _name;
    bool _stopping = false;
};

class TaskList {
public:
    TaskList() = default;
    ~TaskList() { clear(); }
    TaskList(const TaskList&) = delete;
    TaskList& operator=(const TaskList&) = delete;

    // The list owns the task from here on.
    void add(std::unique_ptr<Task> task);
    // Steps every task once; a task that reports it has finished is deleted.
    void step();
    // Stops every task of that name; each is deleted at the step where it reports it has finished.
    void stop(const char* name);
    // Deletes every task at once.
    void clear() { _tasks.clear(); }
    std::size_t size() const { return _tasks.size(); }

private:
    std::vector<std::unique_ptr<Task>> _tasks;
};

} // namespace zircon::util
