// The guard around each step of a form's load: a step that fails is shown in an "Unkown Error" box with
// the error number and the support contacts, and the load goes on with the next step.
#pragma once

#include "document/VbError.h"

#include <QString>
#include <exception>

namespace vy {

// Shows `text` titled "Unkown Error"; in `text`, %1 stands for the error number, %2 for the support
// telephone and %3 for the support mail address.
void showUnknownLoadError(const QString& text, int number);

// Runs one step of a form's load; a failure is shown with `errorText` (see showUnknownLoadError) and not
// passed on. A failure that is not one of ours shows as error 0.
template <class Step> void runLoadStep(const QString& errorText, Step&& step)
{
    try {
        step();
    } catch (const VbError& e) {
        showUnknownLoadError(errorText, e.number());
    } catch (const std::exception&) {
        showUnknownLoadError(errorText, 0);
    }
}

} // namespace vy
