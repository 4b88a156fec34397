// The server's connections to its database: one per serving thread at most, opened when first needed
// and lent to one request at a time.
#pragma once

#include "saves/SaveStore.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace saves {

class SaveStorePool {
public:
    using Factory = std::function<std::unique_ptr<SaveStore>()>;

    // Opens the first connection at once, so that a database that cannot be reached stops the server at
    // its start (StoreError) rather than at its first request.
    SaveStorePool(Factory open, size_t size);

    class Lease {
    public:
        Lease(SaveStorePool& pool, std::unique_ptr<SaveStore> store)
            : pool_(pool), store_(std::move(store)) {}
        ~Lease() { pool_.GiveBack(std::move(store_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        SaveStore* operator->() const { return store_.get(); }
        SaveStore& operator*() const { return *store_; }

    private:
        SaveStorePool& pool_;
        std::unique_ptr<SaveStore> store_;
    };

    // A free connection, a new one while fewer than size are open, or the next one given back.
    Lease Acquire();

private:
    void GiveBack(std::unique_ptr<SaveStore> store);

    Factory open_;
    size_t size_;
    size_t opened_ = 0;
    std::vector<std::unique_ptr<SaveStore>> free_;
    std::mutex mutex_;
    std::condition_variable returned_;
};

} // namespace saves
