#include "saves/SaveStorePool.h"

namespace saves {

SaveStorePool::SaveStorePool(Factory open, size_t size)
    : open_(std::move(open)), size_(std::max<size_t>(size, 1)) {
    free_.push_back(open_());
    opened_ = 1;
}

SaveStorePool::Lease SaveStorePool::Acquire() {
    std::unique_lock lock(mutex_);
    while (free_.empty() && opened_ == size_) {
        returned_.wait(lock);
    }
    if (!free_.empty()) {
        std::unique_ptr<SaveStore> store = std::move(free_.back());
        free_.pop_back();
        return Lease(*this, std::move(store));
    }
    ++opened_;
    lock.unlock();
    try {
        return Lease(*this, open_()); // opening may take a while: others go on meanwhile
    } catch (...) {
        std::lock_guard again(mutex_);
        --opened_;
        returned_.notify_one();
        throw;
    }
}

void SaveStorePool::GiveBack(std::unique_ptr<SaveStore> store) {
    {
        std::lock_guard lock(mutex_);
        free_.push_back(std::move(store));
    }
    returned_.notify_one();
}

} // namespace saves
