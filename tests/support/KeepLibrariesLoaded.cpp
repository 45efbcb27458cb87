// Linked into every test program of a sanitizer build. A GL driver allocates at load time
// and never frees, and it is unloaded (dlclose) before the leak check runs, so its leaks
// would come from "<unknown module>" and no suppression could tell them from ours. With
// libraries kept loaded, what a driver still holds stays reachable from it, anything it
// truly leaks names its library, and lsan.supp (beside this file) suppresses the driver's alone.
#include <dlfcn.h>

extern "C" int dlclose(void*) noexcept { return 0; }
