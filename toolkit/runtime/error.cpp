/*
 * Maps result codes to fixed messages and ends the process on fatal errors. ReportError and
 * OnOutOfMemory both go through ShowFatalMessage, which leaves graphics mode, writes standard
 * error, may show Allegro's message box, shuts Allegro down and exits with status 1.
 */
#include "toolkit/runtime/error.h"

#include "toolkit/runtime/screen.h"

#include <allegro.h>

#include <cstdio>
#include <cstdlib>

namespace {

const char* const kMessages[] = {
    "Tessary has completed normally.",    "The skin description file does not exist!",
    "The skin data file does not exist!", "TYX has run out of memory!",
    "Error setting graphics mode!",       "Requested file was not found!",
    "Data structures: wrong index!",      "Error using alfont!",
};
const char* const kUnknownMessage = "An unknown error occured!";
// Counted from the array, so message i must stay at the index of the Error value i.
constexpr int kMessageCount = sizeof kMessages / sizeof kMessages[0];

// Text-mode screen the fatal path switches to.
constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;

bool MessageBoxWanted()
{
    return system_driver != nullptr && std::getenv("TESSARY_NO_MESSAGE_BOX") == nullptr;
}

}  // namespace

const char* ErrorMessage(int code)
{
    // Codes outside the array, such as 8 or -1, get the shared unknown message.
    return code >= 0 && code < kMessageCount ? kMessages[code] : kUnknownMessage;
}

void ReportError(int code)
{
    ShowFatalMessage(ErrorMessage(code));
}

void ShowFatalMessage(const char* text)
{
    // Without a system driver (Allegro never started) any graphics call
    // would crash: only the text is left to show.
    if (system_driver) {
        RestoreAllegroScreen();
        set_gfx_mode(GFX_TEXT, kTextColumns, kTextRows, 0, 0);
    }
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
    if (MessageBoxWanted()) allegro_message("%s\n", text);
    // Only after the message box, which may wait for a click.
    if (system_driver) allegro_exit();
    std::exit(1);
}

void OnOutOfMemory()
{
    ReportError(Error::OutOfMemory);
}
