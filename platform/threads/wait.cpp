#include "platform/threads/wait.h"

#include "platform/process/last_error.h"
#include "platform/threads/handle_table.h"

using orvix::platform::HandleTable;

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  auto object = HandleTable::Instance().Find(handle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  return object->Wait(milliseconds);
}

BOOL CloseHandle(HANDLE handle) {
  if (HandleTable::Instance().Remove(handle)) return TRUE;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}
