#pragma once

#include <functional>

class TolloApp;

// The window's program: one Tollo per session (a later start hands over and
// ends with 0), then the stores and the window. `composed` sees the app once
// its stores exist, before anything is loaded or shown.
int runTollo(int argc, char *argv[], const std::function<void(TolloApp &)> &composed = {});
