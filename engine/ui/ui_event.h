// ui_event.h -- a multicast event of UI widgets (click, value changed): listeners run
// synchronously in the order they were added, over a snapshot, so a listener may add
// or remove listeners. Add returns an id for Remove; Connect returns an RAII
// connection that removes itself.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine::ui {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

private:
    struct Lists {
        std::vector<std::pair<ListenerId, Listener>> entries;
        ListenerId next = 0;
        ListenerId Add(Listener l) {
            entries.emplace_back(++next, std::move(l));
            return next;
        }
        void Remove(ListenerId id) {
            std::erase_if(entries, [id](const auto& e) { return e.first == id; });
        }
    };

public:
    class Connection {
    public:
        Connection() = default;
        Connection(Connection&& o) noexcept : _event(std::move(o._event)), _id(o._id) { o._id = 0; }
        Connection& operator=(Connection&& o) noexcept {
            if (this != &o) {
                Reset();
                _event = std::move(o._event);
                _id = std::exchange(o._id, 0);
            }
            return *this;
        }
        ~Connection() { Reset(); }
        // False once reset or once its event is gone.
        bool Connected() const { return _id != 0 && !_event.expired(); }
        void Reset() {
            if (auto list = _event.lock())
                list->Remove(_id);
            _event.reset();
            _id = 0;
        }

    private:
        friend class UiEvent;
        Connection(std::weak_ptr<typename UiEvent::Lists> e, ListenerId id)
            : _event(std::move(e)), _id(id) {}
        std::weak_ptr<typename UiEvent::Lists> _event;
        ListenerId _id = 0;
    };

    UiEvent() : _lists(std::make_shared<Lists>()) {}
    UiEvent(const UiEvent&) = delete;
    UiEvent& operator=(const UiEvent&) = delete;

    ListenerId Add(Listener listener) { return _lists->Add(std::move(listener)); }
    [[nodiscard]] Connection Connect(Listener listener) {
        return Connection(_lists, _lists->Add(std::move(listener)));
    }
    // Unknown ids do nothing.
    void Remove(ListenerId id) { _lists->Remove(id); }
    void RemoveAll() { _lists->entries.clear(); }
    std::size_t Count() const { return _lists->entries.size(); }

    void Invoke(Args... args) const {
        auto snapshot = _lists->entries;
        for (auto& [id, fn] : snapshot)
            fn(args...);
    }

private:
    std::shared_ptr<Lists> _lists;
};

}  // namespace engine::ui
