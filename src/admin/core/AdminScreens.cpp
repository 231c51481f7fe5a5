#include "admin/core/AdminScreens.h"

#include "admin/core/AdminNavigation.h"
#include "admin/core/Form2.h"
#include "admin/core/frmMenu.h"
#include "admin/core/registration/Form10.h"
#include "admin/people/archives/Form60.h"
#include "admin/people/security/Form20.h"
#include "admin/reports/Form36.h"
#include "admin/people/import/Form41.h"
#include "admin/people/delete/Form9.h"
#include "admin/people/finetuning/Form15.h"

void registerAdminScreens()
{
    AdminNavigation::registerScreen(QStringLiteral("frmMenu"), [] { return new frmMenu; });
    AdminNavigation::registerScreen(QStringLiteral("Form2"), [] { return new Form2; });
    AdminNavigation::registerScreen(QStringLiteral("Form10"), [] { return new Form10; });
    AdminNavigation::registerScreen(QStringLiteral("Form60"), [] { return new Form60; });
    AdminNavigation::registerScreen(QStringLiteral("Form20"), [] { return new Form20; });
    AdminNavigation::registerScreen(QStringLiteral("Form36"), [] { return new Form36; });
    AdminNavigation::registerScreen(QStringLiteral("Form9"), [] { return new Form9; });
    AdminNavigation::registerScreen(QStringLiteral("Form15"), [] { return new Form15; });
    AdminNavigation::registerScreen(QStringLiteral("Form41"), [] { return new Form41; });
}
