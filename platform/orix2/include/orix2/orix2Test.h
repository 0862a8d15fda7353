/* What tests of the library and of its callers may ask beyond the library's calls. */
#ifndef ORIX2_ORIX2TEST_H
#define ORIX2_ORIX2TEST_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The number of handles of all kinds alive in the process. */
int64_t orix2LiveHandleCount(void);

#ifdef __cplusplus
}
#endif

#endif
