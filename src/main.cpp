#include "Drovetta.h"
#include "platform/app/App.h"

int main() {
    pf::App app(pf::AppOptions{});
    auto game = startDrovetta(app);
    return app.run();
}
