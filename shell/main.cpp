// Placeholder entry until the server runner lands.
#include "platform/platform.h"

int main() {
  wprintf(u"Orvix Server\n");
  return 0;
}
