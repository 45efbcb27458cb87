#include "Registry.h"
namespace baker { void registerEffects(Registry&) {} }
