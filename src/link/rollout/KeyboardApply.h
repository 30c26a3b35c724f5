#pragma once
// Bringing one keyboard to a template, idempotently: the keyboard is read first, and one that holds the template
// already is left alone, so a second run over a whole fleet costs one read per keyboard and writes nothing. Only
// a keyboard that differs is written, and it is then read back: what counts is what the keyboard ends up holding.
// The first read is also what a backup keeps, so a backup costs no extra transfer.
#include <functional>
#include <optional>
#include <string>

#include "KeyboardImage.h"
#include "protocol/KeyboardLink.h"

namespace zarvo {

enum class ApplyStage { Read, Write, Verify };

struct ApplyPlan {
  // Read and compare only: report what would be written, write nothing.
  bool checkOnly = false;
  // Called with what a differing keyboard holds before anything is written; answers an error text (the keyboard is
  // then not written) or nullopt to go on. Not called for a keyboard that holds the template already.
  std::function<std::optional<std::string>(const KeyboardImage& previous)> keepPrevious;
};

struct ApplyProgress {
  std::function<void(ApplyStage stage)> stageStarted;
  std::function<void(int packageNo)> packageDone;
  // Asked before each package of every transfer (TransferCallbacks::stopRequested).
  std::function<bool()> stopRequested;
};

enum class ApplyOutcome {
  Unchanged,     // held the template already; nothing written
  Differs,       // check only: differs, so a run would write it
  Written,       // written and read back equal to the template
  ReadFailed,    // the first read failed; nothing written
  NotKept,       // keepPrevious refused; nothing written
  WriteFailed,   // the write stopped part-way: the keyboard holds part of each image
  VerifyFailed,  // written, but the read-back failed or differed
};

struct ApplyResult {
  ApplyOutcome outcome = ApplyOutcome::ReadFailed;
  // The system's message of a failed transfer ("Data Written Error, Count=5"), "Verify Error, Count=%d", or what
  // keepPrevious answered; empty otherwise.
  std::string message;
  // Packages (of 64) in which the keyboard differed from the template when it was read first.
  int differingPackages = 0;
  // What the keyboard held when it was read first; nullopt when that read failed. Whoever wants to say what differs
  // finds it here, without a second read.
  std::optional<KeyboardImage> held;
  // As for a roll-out (RolloutResult): packages were written, all of them, the run was stopped when asked.
  bool writeStarted = false;
  bool writeCompleted = false;
  bool interrupted = false;
  int packagesWritten = 0;
  // The keyboard ends holding the template (possibly after writing it).
  bool Succeeded() const { return outcome == ApplyOutcome::Unchanged || outcome == ApplyOutcome::Written; }
};

// `link` has its port chosen already; the template is written as it is (checking it is the caller's business).
ApplyResult ApplyTemplate(KeyboardLink& link, const KeyboardImage& image, const ApplyPlan& plan,
                          const ApplyProgress& progress);

}  // namespace zarvo
