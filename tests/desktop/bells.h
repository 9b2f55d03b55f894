// The bells rung on an X display, as XKB tells every client that asks for them.
#ifndef AUSWEG_TESTS_BELLS_H
#define AUSWEG_TESTS_BELLS_H

#include <string>

// Listens for the bells of `display` from its construction on.
class BellCounter {
  public:
    explicit BellCounter(const std::string &display);
    ~BellCounter();
    BellCounter(const BellCounter &) = delete;
    BellCounter &operator=(const BellCounter &) = delete;

    // Whether it could connect to the display.
    bool ready() const { return display_ != nullptr; }
    // The bells rung since the last call, or since its construction.
    int rung();

  private:
    void *display_;
};

#endif
