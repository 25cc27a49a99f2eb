#include "platform/classlib/UserWait.h"

#include "platform/classlib/ThreadState.h"

#include <atomic>

namespace {

// Steps of any thread count: a box a worker shows waits on the user too.
std::atomic<int> g_nUserWaits{0};

}  // namespace

CUserWait::CUserWait() { ++g_nUserWaits; }

CUserWait::~CUserWait() { --g_nUserWaits; }

bool CUserWait::Any() { return g_nUserWaits.load() > 0; }

bool CUserWait::Blocks() { return Any() || AfxSentUnderWork(); }
