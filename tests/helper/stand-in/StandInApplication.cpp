// Stands in for the application in the helper's real-program test: records each start in
// $VESK_ROOT/launches ("first" when given a lifetime in milliseconds, "again" when started bare, as the
// helper starts it) and then lives that long (3 seconds when started bare).
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    const char* root = std::getenv("VESK_ROOT");
    if (!root)
        return 2;
    {
        std::ofstream launches(std::string(root) + "/launches", std::ios::app);
        launches << (argc > 1 ? "first" : "again") << '\n';
    }
    const long lifetime = argc > 1 ? std::atol(argv[1]) : 3000;
    std::this_thread::sleep_for(std::chrono::milliseconds(lifetime));
    return 0;
}
