/* Put in front of the C library (LD_PRELOAD), this library makes a folder
 * without write permission refuse the removal of its files and the making of
 * new ones (a work file, a rename into it, a folder in it) to root as well, as
 * it refuses them to every other user: the converter's tests run as root and
 * still meet a read-only XML folder. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int folderIsReadOnly(const char* path) {
    char folder[4096];
    const char* slash = path ? strrchr(path, '/') : NULL;
    if (!slash) {
        strcpy(folder, ".");
    } else if (slash == path) {
        strcpy(folder, "/");
    } else {
        size_t n = (size_t)(slash - path);
        if (n >= sizeof folder)
            return 0;
        memcpy(folder, path, n);
        folder[n] = '\0';
    }
    struct stat st;
    return stat(folder, &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

/* True (with errno set) when the path's folder refuses the removal. */
static int refused(const char* path) {
    if (!folderIsReadOnly(path))
        return 0;
    errno = EACCES;
    return 1;
}

typedef int (*PathCall)(const char*);

__attribute__((visibility("default"))) int remove(const char* path) {
    return refused(path) ? -1 : ((PathCall)dlsym(RTLD_NEXT, "remove"))(path);
}

__attribute__((visibility("default"))) int unlink(const char* path) {
    return refused(path) ? -1 : ((PathCall)dlsym(RTLD_NEXT, "unlink"))(path);
}

__attribute__((visibility("default"))) int unlinkat(int dirfd, const char* path, int flags) {
    if ((dirfd == AT_FDCWD || path[0] == '/') && refused(path))
        return -1;
    int (*real)(int, const char*, int) = (int (*)(int, const char*, int))dlsym(RTLD_NEXT, "unlinkat");
    return real(dirfd, path, flags);
}

__attribute__((visibility("default"))) int mkostemp(char* pattern, int flags) {
    if (refused(pattern))
        return -1;
    int (*real)(char*, int) = (int (*)(char*, int))dlsym(RTLD_NEXT, "mkostemp");
    return real(pattern, flags);
}

__attribute__((visibility("default"))) int rename(const char* from, const char* to) {
    if (refused(from) || refused(to))
        return -1;
    int (*real)(const char*, const char*) = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    return real(from, to);
}

__attribute__((visibility("default"))) int mkdir(const char* path, mode_t mode) {
    if (refused(path))
        return -1;
    int (*real)(const char*, mode_t) = (int (*)(const char*, mode_t))dlsym(RTLD_NEXT, "mkdir");
    return real(path, mode);
}
