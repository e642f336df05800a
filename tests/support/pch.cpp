// The target that builds the tests' shared precompiled header; it holds no code.
