// The main function of every folder's test executable.
#include "support/TestRegistry.h"

int main(int argc, char** argv) { return testsupport::RunRegisteredTests(argc, argv); }
