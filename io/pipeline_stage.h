#pragma once
// A stage of a oneTBB parallel_pipeline that calls a method of the object running the pipeline.
// oneTBB copies a stage on the calling thread and runs the copies on others, handing them over
// inside its library, which ThreadSanitizer does not see; so the stage reaches its object
// through an atomic, stored when copied, loaded when called.

#include <atomic>

namespace zrt {

template <typename Owner, auto Method>
class PipelineStage {
  public:
    explicit PipelineStage(Owner* owner) { m_owner.store(owner, std::memory_order_release); }
    PipelineStage(const PipelineStage& other) {
        m_owner.store(other.m_owner.load(std::memory_order_acquire), std::memory_order_release);
    }
    template <typename Argument>
    auto operator()(Argument&& argument) const {
        return (m_owner.load(std::memory_order_acquire)->*Method)(argument);
    }

  private:
    std::atomic<Owner*> m_owner;
};

}  // namespace zrt
