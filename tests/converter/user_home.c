/* Put in front of the C library (LD_PRELOAD), this library gives the user
 * the home folder $TEST_USER_HOME in the user database, so that a run without
 * HOME writes below the test's own folder and never into the home of the user
 * who runs the tests. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <pwd.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>

static char home[4096];

static void giveHome(struct passwd* entry) {
    const char* wanted = getenv("TEST_USER_HOME");
    if (!entry || !wanted)
        return;
    strncpy(home, wanted, sizeof home - 1);
    entry->pw_dir = home;
}

__attribute__((visibility("default"))) int getpwuid_r(uid_t uid, struct passwd* entry, char* buffer,
                                                      size_t size, struct passwd** result) {
    static int (*real)(uid_t, struct passwd*, char*, size_t, struct passwd**);
    if (!real)
        real = (int (*)(uid_t, struct passwd*, char*, size_t, struct passwd**))dlsym(RTLD_NEXT, "getpwuid_r");
    const int status = real(uid, entry, buffer, size, result);
    if (status == 0 && *result)
        giveHome(*result);
    return status;
}
