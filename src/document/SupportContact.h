// Whom the teacher should contact about an error the program cannot explain, as the rubric reader's
// message and the word-processor exports' error box name it. The maker's details live in the window layer's identity file
// (ui/common/ProgramIdentity), which installs them when the application starts; this layer keeps none
// of its own.
#pragma once

#include <QString>

namespace vy {

struct SupportContact {
    QString phone;
    QString mail;
};

void setSupportContact(SupportContact contact);
const SupportContact& supportContact();

} // namespace vy
