/* Preloaded into the program by its tests: each syslog line (the cabinet's event log in PC mode) is
   appended to the file MS_SYSLOG_FILE names, one line per report. */
#define _GNU_SOURCE
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <syslog.h>

static void capture(int priority, const char* format, va_list args)
{
    const char* path = getenv("MS_SYSLOG_FILE");
    FILE* out = path != NULL ? fopen(path, "a") : NULL;
    if (out == NULL)
        return;
    fprintf(out, "<%d> ", priority);
    vfprintf(out, format, args);
    fputc('\n', out);
    fclose(out);
}

void vsyslog(int priority, const char* format, va_list args) { capture(priority, format, args); }

void syslog(int priority, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    capture(priority, format, args);
    va_end(args);
}

/* The fortified forms the program calls when built with _FORTIFY_SOURCE. */
void __syslog_chk(int priority, int flag, const char* format, ...)
{
    (void)flag;
    va_list args;
    va_start(args, format);
    capture(priority, format, args);
    va_end(args);
}

void __vsyslog_chk(int priority, int flag, const char* format, va_list args)
{
    (void)flag;
    capture(priority, format, args);
}
