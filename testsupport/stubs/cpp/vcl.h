// Compile-check stand-in for the precompiled VCL include.
#pragma once
#include <System.hpp>
