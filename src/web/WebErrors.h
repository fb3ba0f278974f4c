// The error numbers of failed web transfers, in the range the internet transfer errors always had, so
// the "Unkown Error Number" boxes and the error log read as they did.
#pragma once

namespace vy::WebErr {

inline constexpr int TransferFailed = 35750; // an error status, a cut body, a refused redirect, HTTPS
inline constexpr int NotARubric = 35751;     // a download that is no rubric file
inline constexpr int BadAddress = 35752;     // an address that is not http(s), or a name not followed
inline constexpr int CannotConnect = 35754;  // no such host, connection refused
inline constexpr int TooLarge = 35758;       // the body passes the size limit
inline constexpr int Stopped = 35759;        // stop() ended the transfer (the dialog was closed)
inline constexpr int TimedOut = 35761;       // the time limit passed
inline constexpr int StillExecuting = 35764; // a fetch was asked while another one runs

} // namespace vy::WebErr
