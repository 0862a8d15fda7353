#pragma once

#include <cstdint>

// The in-app message library's C functions. Wide texts are zero-terminated UTF-16; texts
// the library returns are freed with vinet_FreeWideString, the narrow URL (UTF-8) with
// vinet_FreeString. Window handles are opaque.
extern "C" {

int32_t vinet_Init(int32_t flags);
void vinet_Shutdown(int32_t code);
void vinet_SetBaseFolder(const char16_t* folder);
void vinet_SetRegistryKey(intptr_t hive, const char16_t* key);
void vinet_SetUserRegistryKey(intptr_t hive, const char16_t* key);
void vinet_SetProductFile(const char16_t* path);
void vinet_SetProductID(const char16_t* id);
void vinet_SetProductName(const char16_t* name);
void vinet_SetProductVersion(const char16_t* version);
void vinet_SetProductLang(const char16_t* language);
void vinet_SetProductVersionState(int32_t state);
void vinet_SetOption(int32_t option, int32_t on);

int32_t vinet_CanContactSupport(void* window);
int32_t vinet_ChannelsGetCount();
int32_t vinet_ChannelsGetEnabled(const char16_t* name);
int32_t vinet_GetMenuItemsCount(int32_t menu);
int32_t vinet_GetMenuItemsID(int32_t menu, int32_t index);
char16_t* vinet_GetMenuItemsText(int32_t menu, int32_t index);
// An icon handle, or null.
void* vinet_GetMenuItemsImage(int32_t menu, int32_t index);
char16_t* vinet_GetMenuItemsTextByMenuID(int32_t id);
int32_t vinet_ProcessMenuItem(void* window, int32_t id);
int32_t vinet_GetInAppMessageCount();
char16_t* vinet_GetInAppMessageName(int32_t index);
char16_t* vinet_GetInAppMessageText(int32_t index);
int32_t vinet_GetInAppMessageType(int32_t index);
int32_t vinet_ProcessInAppMessage(void* window, int32_t index);
char16_t* vinet_GetLogFolder();
char16_t* vinet_GetProductDisplayVersion(const char16_t* productId);
void vinet_ProblemReportAddFile(const char16_t* path);
int32_t vinet_ProblemReportSend(void* window);
int32_t vinet_StartAllChecks(void* window);
char* vinet_MakeLinkTargetURL(const char16_t* target, const char16_t* productId, const char16_t* productVersion,
                              const char16_t* linkParameter, const char16_t* productLanguage, const char16_t* extra);

void vinet_FreeWideString(char16_t* text);
void vinet_FreeString(char* text);

// How often the named function was called since the process started (for checks).
int32_t vinet_CallCount(const char* function);

} // extern "C"

namespace vlm_inet2 {
// Result codes.
constexpr int32_t RESULT_OK = 0;
constexpr int32_t RESULT_ERROR = 1;
constexpr int32_t RESULT_NOT_AVAILABLE = 7;
} // namespace vlm_inet2
