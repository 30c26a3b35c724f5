#pragma once
// The ids the keyboard's USB firmware reports; set at configure time (ZARVO_USB_* cache variables) so a site
// with other ids rebuilds without touching code.
#include <cstdint>
#include <string_view>

#ifndef ZARVO_USB_VENDOR_ID
#error "ZARVO_USB_VENDOR_ID must come from the build"
#endif
#ifndef ZARVO_USB_PRODUCT_ID
#error "ZARVO_USB_PRODUCT_ID must come from the build"
#endif
#ifndef ZARVO_USB_PRODUCT_NAME
#error "ZARVO_USB_PRODUCT_NAME must come from the build"
#endif

namespace zarvo {

inline constexpr std::uint16_t kUsbVendorId = ZARVO_USB_VENDOR_ID;
inline constexpr std::uint16_t kUsbProductId = ZARVO_USB_PRODUCT_ID;
inline constexpr std::string_view kUsbProductName = ZARVO_USB_PRODUCT_NAME;

}  // namespace zarvo
