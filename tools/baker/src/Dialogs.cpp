#include "Registry.h"
namespace baker { void registerDialogs(Registry&) {} }
