// Process entry: the real window shell on GTK, handed to the main routine.
#include "app/main_routine.h"
#include "shell/gtk/backend.h"

int main(int argc, char** argv) {
    tolvane::app::prepare_process();
    tolvane::shell::gtk::GtkBackend backend(argc, argv);
    // Never returns: returning would destroy the application while the reminder thread
    // still uses it.
    tolvane::app::end_process(tolvane::app::run_main(backend));
}
