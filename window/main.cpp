// The program's start: the command line, then the application and its window.
#include "Application.h"
#include "CommandLine.h"
#include "Unit1.h"

int main(int argc, char** argv) {
    if (const std::optional<int> status = AnswerCommandLine(argc, argv)) {
        return *status;
    }
    TApplication app(argc, argv);
    TForm1 form;
    form.show();
    return app.exec();
}
