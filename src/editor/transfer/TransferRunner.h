#pragma once
// Where a keyboard transfer runs. A transfer takes 6 to 16 seconds of fixed pauses; the front end decides how its
// window stays painted meanwhile and takes no input: the desktop runs it on a worker thread, the browser runs it on
// its one thread with each pause suspending the WebAssembly call. The flow itself decides nothing about threads.
#include <functional>

#include "protocol/KeyboardTransfer.h"

namespace zarvo {

class TransferRunner {
 public:
  using Transfer = std::function<TransferResult(const TransferCallbacks&)>;

  virtual ~TransferRunner() = default;
  // Runs `transfer` to its end and returns its result. `onFlowThread` are the flow's callbacks, to be called on the
  // thread that called Run, in order; `message` returns only once the user has seen the message, as the keyboard's
  // procedure expects.
  virtual TransferResult Run(const Transfer& transfer, const TransferCallbacks& onFlowThread) = 0;
  // From inside a running transfer: runs `work` on the thread that called Run and waits for it.
  virtual void RunOnFlowThread(const std::function<void()>& work) = 0;
};

// Everything on the calling thread: the transfer's pauses block it (or suspend it, where the clock does).
class InlineTransferRunner final : public TransferRunner {
 public:
  TransferResult Run(const Transfer& transfer, const TransferCallbacks& onFlowThread) override {
    return transfer(onFlowThread);
  }
  void RunOnFlowThread(const std::function<void()>& work) override { work(); }
};

}  // namespace zarvo
