#pragma once

namespace tallyglass::test {

/// Says that it is 127.0.0.1, signed by nobody but itself. Valid from 2020 to 2099.
inline constexpr const char *loopbackCertificate = R"(
-----BEGIN CERTIFICATE-----
MIIBazCCARCgAwIBAgIBATAKBggqhkjOPQQDAjAbMRkwFwYDVQQDDBBUYWxseWds
YXNzIHRlc3RzMCAXDTIwMDEwMTAwMDAwMFoYDzIwOTkxMjMxMjM1OTU5WjAbMRkw
FwYDVQQDDBBUYWxseWdsYXNzIHRlc3RzMFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcD
QgAEHR3jsAFQLLk5D8wphcI45pkoYb44ALyFhL0KGX5+df7KWXQUSM0SCpt+MRFS
K/nA7jsMwCH7OqjsCQBYQd2Wi6NDMEEwDwYDVR0RBAgwBocEfwAAATAPBgNVHRMB
Af8EBTADAQH/MB0GA1UdDgQWBBQHBjVd+prionAJSDWg+TmLVp8p6jAKBggqhkjO
PQQDAgNJADBGAiEApc4H23CdwfLbqsIfW1Dhly8wcOapiprnq3uxhNMUUmQCIQCv
DCBAXxFsiS4nyGqKUPfRnx0CoTpI8PcXSOk8U10wLg==
-----END CERTIFICATE-----
)";

/// Its key, which opens nothing but this test's own server.
inline constexpr const char *loopbackKey = R"(
-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgp8RVG4wK0JvP2JLW
8lk5FsyQB+KfzV6CnWXbTT3oi6qhRANCAAQdHeOwAVAsuTkPzCmFwjjmmShhvjgA
vIWEvQoZfn51/spZdBRIzRIKm34xEVIr+cDuOwzAIfs6qOwJAFhB3ZaL
-----END PRIVATE KEY-----
)";

} // namespace tallyglass::test
