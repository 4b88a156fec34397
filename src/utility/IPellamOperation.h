#pragma once

#include "engine/Sequence.h"

#include <memory>

// One tween (or other timed operation) of the tween library. Execute() returns a new timed sequence
// in its initial state; the facade starts it on the sequence host.
//
// An operation made with std::make_shared is kept alive by the sequences it returns, so the facade
// can start one and forget it. One owned any other way must outlive its sequences.
class IPellamOperation : public std::enable_shared_from_this<IPellamOperation> {
public:
    IPellamOperation() = default;
    IPellamOperation(const IPellamOperation&) = delete;
    IPellamOperation& operator=(const IPellamOperation&) = delete;
    virtual ~IPellamOperation() = default;

    virtual engine::Sequence Execute() = 0;

protected:
    // The strong reference a running sequence holds on its operation (null if not shared-owned).
    std::shared_ptr<IPellamOperation> KeepAlive() { return weak_from_this().lock(); }
};
