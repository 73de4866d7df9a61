// Compile-check stand-in for the precompiled cross-platform include.
#pragma once
#include <System.hpp>
