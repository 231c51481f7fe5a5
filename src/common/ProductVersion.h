#pragma once

// The product's version, as every screen and printout shows it. The build writes the same text
// into product.ini's versionnumber, which the shell's screens show.
namespace kivo {

inline constexpr char kVersionText[] = "Version 5.13";
inline constexpr char kVersionNumber[] = "5.13";
inline constexpr char kReleaseDate[] = "26 May 2015";

} // namespace kivo
