// Where the save service keeps its slots: one interface, one backend per database (SqliteSaveStore,
// PostgresSaveStore). A store is one connection and is used by one thread at a time (SaveStorePool
// hands them out). Every call is one transaction; ids, hashes and texts travel as bound parameters only.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace saves {

// Milliseconds since 1970 by the server's clock.
using Millis = int64_t;

// The last generations of each slot that are kept; older ones go when a new one is written.
inline constexpr int64_t kKeptGenerations = 10;

// The database failed or could not be reached: the request is answered 503 and may be tried again.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A device allowed into a slot: the hash of its token, and its label.
struct DeviceEntry {
    std::string tokenHash;
    std::string label;
};

// One generation of a slot's save; body is empty when it was not asked for.
struct GenerationEntry {
    int64_t generation = 0;
    Millis uploadedAt = 0;
    int64_t size = 0;
    std::string device;
    std::string body;
};

// A slot's current generation and, from generation 1 on, that generation's save.
struct SlotState {
    int64_t generation = 0;
    std::optional<GenerationEntry> newest;
};

struct WriteResult {
    enum class Outcome { Written, Conflict, NoSlot } outcome = Outcome::NoSlot;
    int64_t generation = 0; // the new one when written, the slot's current one on a conflict
};

class SaveStore {
public:
    virtual ~SaveStore() = default;

    // A new slot at generation 0 with its first device.
    virtual void CreateSlot(const std::string& id, const DeviceEntry& device, Millis now) = 0;
    // The slot's devices; empty when there is no such slot.
    virtual std::vector<DeviceEntry> Devices(const std::string& id) = 0;
    virtual void AddDevice(const std::string& id, const DeviceEntry& device, Millis now) = 0;
    // Nothing when there is no such slot.
    virtual std::optional<SlotState> ReadSlot(const std::string& id, bool withBody) = 0;
    // Writes generation expected + 1 only if the slot is still at expected, atomically for every process
    // sharing the database, and drops the generations past the kept ones.
    virtual WriteResult Write(const std::string& id, int64_t expected, const std::string& body,
                              const std::string& device, Millis now) = 0;
    // Newest first; bodies left out.
    virtual std::vector<GenerationEntry> ListGenerations(const std::string& id) = 0;
    virtual std::optional<GenerationEntry> ReadGeneration(const std::string& id, int64_t generation) = 0;
    // The slot, its generations, devices and link codes; false when there was no such slot.
    virtual bool DeleteSlot(const std::string& id) = 0;

    // The slot's one live link code: a new one ends the previous one (expired codes are swept here too).
    virtual void PutLinkCode(const std::string& id, const std::string& codeHash, Millis expiresAt,
                             Millis now) = 0;
    // Uses a live code up and gives its slot's id, or nothing when it is unknown, used or expired.
    virtual std::optional<std::string> TakeLinkCode(const std::string& codeHash, Millis now) = 0;

    // Counts one attempt of a kind from an address in the window that began at windowStart; the count
    // after it.
    virtual int64_t CountAttempt(const std::string& address, const std::string& kind, Millis windowStart) = 0;
    virtual int64_t Attempts(const std::string& address, const std::string& kind, Millis windowStart) = 0;
    // Forgets the windows that began before the given time.
    virtual void ForgetAttemptsBefore(Millis windowStart) = 0;
};

} // namespace saves
