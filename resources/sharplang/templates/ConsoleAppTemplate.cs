using System;

namespace {{Namespace}}
{
	/// <summary>
	/// Summary description for {{ClassName}}.
	/// </summary>
	class {{ClassName}}
	{
		/// <summary>
		/// The main entry point for the application.
		/// </summary>
		[STAThread]
		static void Main(string[] args)
		{
			//
			// TODO: Add code to start application here
			//
		}
	}
}
