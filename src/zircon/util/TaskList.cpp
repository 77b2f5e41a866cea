// The framework manager's per-frame tasks.
#include "zircon/util/TaskList.h"


namespace zircon::util {

void TaskList::add(std::unique_ptr<Task> task)
{
    if (task != nullptr)
        _tasks.push_back(std::move(task));
}

void TaskList::step()
{
    // A task's step may add tasks: those wait for the next frame.
    const std::size_t count = _tasks.size();
    std::vector<std::unique_ptr<Task>> kept;
    kept.reserve(_tasks.size());
    for (std::size_t i = 0; i < count; ++i)
        if (_tasks[i]->step())
            kept.push_back(std::move(_tasks[i]));
    for (std::size_t i = count; i < _tasks.size(); ++i)
        kept.push_back(std::move(_tasks[i]));
    _tasks = std::move(kept);
}

void TaskList::stop(const char* name)
{
    if (name == nullptr)
        return;
    for (const std::unique_ptr<Task>& task : _tasks)
        if (task->getName() == name)
            task->stop();
}

} // namespace zircon::util
