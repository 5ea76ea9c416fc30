// The count of waits made by select and WSAWaitForMultipleEvents, which the
// test API SocketWaitCount reports.
#pragma once

namespace orvix::platform {

void CountSocketWait();

}  // namespace orvix::platform
