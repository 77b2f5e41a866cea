// The library array: fixed capacity, with index checks reported on the "vellum" channel.
#pragma once

#include <cstddef>
#include <vector>

namespace quill {

// Sends the "over access" report of an array index at or past the capacity.
void reportOverAccess(const char* sourcePath, int line);

template <typename T> class QlkVector {
public:
    explicit QlkVector(std::size_t capacity = 0) : _items(capacity) {}
    std::size_t capacity() const { return _items.size(); }
    // Past the capacity the access is reported and yields a spare element, so the caller goes on.
    T& at(std::size_t index)
    {
        if (index < _items.size())
            return _items[index];
        reportOverAccess("include/quill_VML/JasperEdition/util/vector", __LINE__);
        _spare = T();
        return _spare;
    }

private:
    std::vector<T> _items;
    T _spare{};
};

} // namespace quill
