#include "document/SupportContact.h"

namespace vy {
namespace {

SupportContact& installed()
{
    static SupportContact contact; // no destructor-order trap: only plain strings, read before exit
    return contact;
}

} // namespace

void setSupportContact(SupportContact contact)
{
    installed() = std::move(contact);
}

const SupportContact& supportContact()
{
    return installed();
}

} // namespace vy
