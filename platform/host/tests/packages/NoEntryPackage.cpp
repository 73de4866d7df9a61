// A shared object that is not a package: it lacks the entry point.
extern "C" __attribute__((visibility("default"))) int NotAPackage() { return 42; }
