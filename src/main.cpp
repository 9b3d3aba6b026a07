// Process entry: the real window shell on GTK, handed to the main routine.
#include "app/main_routine.h"
#include "shell/gtk/backend.h"

int main(int argc, char** argv) {
    tolvane::app::prepare_process();
    tolvane::shell::gtk::GtkBackend backend(argc, argv);
    return tolvane::app::run_main(backend);
}
