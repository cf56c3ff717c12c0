// The castelli command: the game in a window, headless scripted runs and the tools.
#include <iostream>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    std::cout << "castelli " << CASTELLI_VERSION << "\n";
    return 0;
}
