// A table-driven state machine over an owner class: rows of id, name and entry, step and exit actions.
#pragma once

#include <cstdint>

template <class Owner>
class CFSM {
public:
    using Action = void (Owner::*)();
    struct Row {
        std::int32_t id;
        const char* name;
        Action entry;
        Action step;
        Action exit;
    };

    CFSM(Owner* owner, const Row* table, std::int32_t initial) : owner(owner), table(table), initialId(initial)
    {
        changeState(initial);
    }
    virtual ~CFSM() = default;

    // False when the id is not in the table: the machine then has no actions until the next change.
    bool changeState(std::int32_t id)
    {
        pendingEntry = nullptr;
        stepAction = nullptr;
        currentId = -1;
        currentName = "FSM_STAT_NONE";
        for (const Row* r = table; r->id != -1; ++r) {
            if (r->id != id)
                continue;
            currentId = r->id;
            currentName = r->name;
            if (r->entry)
                pendingEntry = r->entry;
            if (r->step)
                stepAction = r->step;
            pendingExit = r->exit;
            changed = true;
            return true;
        }
        return false;
    }

    void run()
    {
        ++counter;
        if (changed) {
            changed = false;
            counter = 0;
            onEnter();
            if (pendingEntry) {
                const Action a = pendingEntry;
                pendingEntry = nullptr;
                (owner->*a)();
            }
            currentExit = pendingExit;
        }
        if (stepAction)
            (owner->*stepAction)();
    }

    std::int32_t stateId() const { return currentId; }
    const char* stateName() const { return currentName; }
    std::uint32_t stepCount() const { return counter; }

protected:
    virtual void onEnter() {}

private:
    Owner* owner;
    const Row* table;
    std::int32_t initialId;
    std::int32_t currentId = -1;
    const char* currentName = "FSM_STAT_NONE";
    Action pendingEntry = nullptr, stepAction = nullptr, currentExit = nullptr, pendingExit = nullptr;
    std::uint32_t counter = 0;
    bool changed = false;
};
