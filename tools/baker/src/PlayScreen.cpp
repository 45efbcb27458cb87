#include "Registry.h"
namespace baker { void registerPlayScreen(Registry&) {} }
